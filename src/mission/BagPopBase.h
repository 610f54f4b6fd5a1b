// The base of a pop-up panel that belongs to a bag item of kind BagPop (a book, a
// box, a code lock): the bag opens it when the item is tapped, and closing it
// drops the item's selection or, when the panel says so, takes the item away.
#pragma once

#include <string>

#include "platform/resources/ComponentRegistry.h"
#include "ui/PopBase.h"

namespace nudge {

class MissionBase;

class BagPopBase : public PopBase {
 public:
  const char* ClassName() const override { return "BagPopBase"; }
  static void Reflect(eng::ClassBuilder<BagPopBase>& c);

  using PopBase::Open;
  // Opened for `itemName` by the bag: in front of its siblings, on the pop-up
  // stack with BagClose as its close action (once while it is there).
  virtual void Open(MissionBase* mission, const std::string& itemName);
  // The close action: hides the panel, then deletes the item or drops its selection.
  virtual void BagClose();
  void RemoveFromBag();

  // Template data, or set by the mission: closing then removes the item.
  bool m_IsDelete = false;

  // Set by Open.
  std::string m_BagItemName;
  eng::Handle<MissionBase> m_MissionBase;

 private:
  bool m_BagCloseOnStack = false;
};

}  // namespace nudge
