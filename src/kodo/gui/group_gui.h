#pragma once
// A popup with one tab per data item: the tabs are made from `tabTemplate` in SetUp, the one at
// OpenTabIndex is selected at every Open, and selecting a tab shows its item through Display.
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "kodo/gui/base_popup_gui.h"
#include "kodo/gui/ui/base_tab.h"

namespace KodoExtension::GUI {

template <class T>
class GroupGUI : public BasePopupGUI {
 public:
  engine::AssetRef<BaseTab<T>> tabTemplate;
  /// Where tabs are made; the screen's own object when not set.
  engine::Ref<engine::Transform> tabsParent;

  const std::vector<engine::Ref<BaseTab<T>>>& Tabs() const { return tabs_; }
  BaseTab<T>* SelectedTab() const { return selectedTab_.Get(); }

  virtual std::vector<T> Datas() = 0;
  /// One per item of Datas.
  virtual std::vector<std::string> Titles() = 0;
  virtual void Display(const T& data) = 0;
  virtual int OpenTabIndex() { return 0; }
  virtual void GoTo(int /*position*/) {}

  void SetUp() override {
    BasePopupGUI::SetUp();
    SetDatas(Datas());
  }
  void Open() override {
    BasePopupGUI::Open();
    SetTab(OpenTabIndex());
  }

  void SetDatas(const std::vector<T>& datas) {
    const BaseTab<T>* prototype = tabTemplate.Get();
    if (!prototype) {
      if (!datas.empty())
        engine::Log::Error(GuiName() + ": tab template \"" + tabTemplate.path() + "\" is missing: no tabs");
      return;
    }
    const std::vector<std::string> titles = Titles();
    engine::Transform* parent = tabsParent.Get();
    for (std::size_t i = 0; i < datas.size(); ++i) {
      BaseTab<T>* tab = engine::Instantiate(*prototype, &(parent ? *parent : transform()).sceneObject());
      tab->OnSelect.Subscribe(this, &GroupGUI::OnSelectTab);
      tab->SetData(datas[i]);
      tab->SetSelect(false);
      tab->SetTitle(i < titles.size() ? titles[i] : std::string());
      tabs_.emplace_back(tab);
    }
  }
  /// Selects the tab at `index`; nothing for an index past the tabs (a catalogue with no items).
  void SetTab(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= tabs_.size()) return;
    if (BaseTab<T>* tab = tabs_[static_cast<std::size_t>(index)].Get()) SetSelectedTab(tab);
  }
  void OnSelectTab(BaseTab<T>* tab) { SetSelectedTab(tab); }
  void SetSelectedTab(BaseTab<T>* tab) {
    if (BaseTab<T>* previous = selectedTab_.Get()) previous->SetSelect(false);
    selectedTab_ = tab;
    tab->SetSelect(true);
    Display(tab->Data());
  }
  void SetPosition(int position) { GoTo(position); }

  template <class D>
  static void Reflect(engine::TypeBuilder<D>& t) {
    t.template Base<BasePopupGUI>();
    t.Field("tabTemplate", &D::tabTemplate).Field("tabsParent", &D::tabsParent);
  }

 private:
  std::vector<engine::Ref<BaseTab<T>>> tabs_;
  engine::Ref<BaseTab<T>> selectedTab_;
};

}  // namespace KodoExtension::GUI
