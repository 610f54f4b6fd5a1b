/*
 * Checks what a button runs when clicked: first its bindings, in order, then its listeners. The
 * fixture binds three handlers to a host component that records each call as text, so the tests
 * compare or count the recorded calls. Other cases cover buttons that must not react, bindings
 * that cannot run, and handlers that change or destroy the button in the middle of a click.
 */
#include <gtest/gtest.h>

#include "DrawTestScene.h"

namespace eng::test {
namespace {

// Stands in for a game class that receives template-bound handlers.
class HandlerHost : public Component {
 public:
  const char* ClassName() const override { return "HandlerHost"; }
  std::vector<std::string> calls;
};

// The call writes the name and argument into the host's list, for example "Btn_Open(7)". The
// lambda copies the name because it outlives this function, and its cast needs the target to be a
// HandlerHost.
BoundHandler Bind(HandlerHost* host, const std::string& name, HandlerArg arg) {
  BoundHandler handler;
  handler.target = host;
  handler.name = name;
  handler.arg = std::move(arg);
  handler.call = [name](Component& target, const HandlerArg& a) {
    static_cast<HandlerHost&>(target).calls.push_back(name + "(" + a.ToString() + ")");
  };
  return handler;
}

class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() {
    // The host sits on the canvas node, not on the button, so its list can still be read after a
    // test destroys the button.
    host = ui.canvasNode->AddComponent<HandlerHost>();
    button = ui.AddButton(nullptr, "Btn", {0, 0}, {100, 100});
    button->bindings.push_back(Bind(host, "Btn_Open", HandlerArg::Int(7)));
    button->bindings.push_back(Bind(host, "Btn_Name", HandlerArg::String("Key")));
    button->bindings.push_back(Bind(host, "Btn_Plain", HandlerArg::None()));
  }
  UiScene ui;
  HandlerHost* host = nullptr;
  Button* button = nullptr;
};

TEST_F(ButtonTest, ClickRunsBindingsThenListeners) {
  button->AddListener([this] { host->calls.push_back("listener"); });
  ui.TapLayout({0, 0});
  EXPECT_EQ(host->calls,
            (std::vector<std::string>{"Btn_Open(7)", "Btn_Name(Key)", "Btn_Plain()", "listener"}));
  EXPECT_EQ(ui.clicks, (std::vector<std::string>{"Btn"}));

  host->calls.clear();
  button->Click();  // The same as a tap.
  EXPECT_EQ(host->calls.size(), 4u);
}

TEST_F(ButtonTest, NothingRunsWhenNotInteractableOrInactive) {
  // Each condition is put back before the next is set, so each one alone has to stop the click.
  // Tap and Click() are both tried on the first.
  button->interactable = false;
  ui.TapLayout({0, 0});
  button->Click();
  button->interactable = true;
  button->SetEnabled(false);
  button->Click();
  button->SetEnabled(true);
  button->GetNode().SetActive(false);
  button->Click();
  EXPECT_TRUE(host->calls.empty());
  EXPECT_TRUE(ui.clicks.empty());
}

TEST_F(ButtonTest, BrokenBindingsAreSkippedWithALog) {
  ScopedLogCapture logs;
  Node* other = ui.canvasNode->CreateChild("Other");
  auto* gone = other->AddComponent<HandlerHost>();
  // Placed first, so the three working bindings run only if the click carries on past the
  // destroyed target.
  button->bindings.insert(button->bindings.begin(), Bind(gone, "Btn_Gone", HandlerArg::None()));
  other->Destroy();
  // A binding with a live target but no function to call is logged as an error, while a destroyed
  // target is only a warning.
  BoundHandler unbound;
  unbound.target = host;
  unbound.name = "Btn_Missing";
  button->bindings.push_back(unbound);
  button->Click();
  EXPECT_EQ(host->calls.size(), 3u);
  EXPECT_EQ(logs.Count(LogType::Warning, "Btn_Gone"), 1u);
  EXPECT_EQ(logs.Count(LogType::Error, "Btn_Missing"), 1u);
}

TEST_F(ButtonTest, HandlersMayChangeOrDestroyTheButton) {
  // A listener that adds another runs the new one from the next click on.
  int added = 0;
  // The first click adds one counting listener, which must not run within that click. The second
  // click runs it once and adds another, so the count is 1.
  button->AddListener([this, &added] { button->AddListener([&added] { ++added; }); });
  button->Click();
  EXPECT_EQ(added, 0);
  button->Click();
  EXPECT_EQ(added, 1);

  // A binding that destroys the button stops the rest of its handlers.
  button->RemoveAllListeners();
  // Index 1 lies between Btn_Open and Btn_Name, so Btn_Open runs before the button goes and the
  // other two must not.
  button->bindings.insert(button->bindings.begin() + 1, BoundHandler{});
  button->bindings[1].target = host;
  button->bindings[1].name = "Btn_Close";
  button->bindings[1].call = [this](Component&, const HandlerArg&) { button->GetNode().Destroy(); };
  host->calls.clear();
  // The handle turns false when its button is destroyed, so it can be tested afterwards where the
  // raw `button` pointer would dangle.
  Handle<Button> alive(button);
  alive->Click();
  EXPECT_FALSE(alive);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"Btn_Open(7)"}));
}

}  // namespace
}  // namespace eng::test
