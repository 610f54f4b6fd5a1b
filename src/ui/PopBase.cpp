#include "ui/PopBase.h"

#include "platform/scene/Node.h"
#include "ui/UIRoot.h"

namespace nudge {

void PopBase::Reflect(eng::ClassBuilder<PopBase>& c) {
  c.Field("m_MaskButton", &PopBase::m_MaskButton);
  c.Handler("Open", &PopBase::Open);
}

void PopBase::Start() {
  if (eng::Button* mask = m_MaskButton.Get()) {
    mask->AddListener([] {
      if (UIRoot::Instance != nullptr) UIRoot::Instance->ClosePop();
    });
  }
}

void PopBase::Open() {
  // A second registration would outlive the panel: the cover would stay behind and
  // swallow a tap after the panel closed.
  if (!m_OnStack && UIRoot::Instance != nullptr) {
    m_OnStack = true;
    UIRoot::Instance->OpenPop([self = eng::Handle<PopBase>(this)] {
      if (PopBase* pop = self.Get()) {
        pop->m_OnStack = false;
        pop->Close();
      }
    });
  }
  GetNode().SetActive(true);
}

void PopBase::Close() { GetNode().SetActive(false); }

void PopBase::SetIsOver(bool value) {
  if (value && GetNode().ActiveInHierarchy() && UIRoot::Instance != nullptr) {
    UIRoot::Instance->ClosePop();
  }
}

}  // namespace nudge
