#pragma once
// A list showing one view of type T (an ItemView<Z>) per data item of type Z. Views are never
// destroyed: a shorter list deactivates the surplus and keeps it as spares for the next Display, so
// once the list has been as long as it gets, Display creates nothing and allocates nothing.
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/instantiate.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "kodo/gui/ui/item_view.h"

namespace KodoExtension::GUI {

template <class T, class Z>
class ListItemView : public engine::Component {
 public:
  /// The view template (its root carries a T).
  engine::AssetRef<T> itemTemplate;
  /// Where views live; the list's own object when not set.
  engine::Ref<engine::Transform> itemParent;

  /// The views in use, one per item shown, in display order.
  const std::vector<engine::Ref<T>>& UsingItems() const { return usingItems_; }
  /// Spare views, inactive.
  const std::vector<engine::Ref<T>>& UnuseItems() const { return unuseItems_; }

  void OnCreate() override {
    // Views authored in the template are the first spares; they never get OnItemSpawned.
    engine::Transform& parent = Parent();
    for (int i = 0; i < parent.childCount(); ++i) {
      engine::SceneObject& child = parent.GetChild(i)->sceneObject();
      if (!child.activeSelf()) continue;
      if (T* view = child.GetComponent<T>()) unuseItems_.emplace_back(view);
    }
  }

  void Display(const std::vector<Z>& datas) {
    DropDestroyed(usingItems_);
    DropDestroyed(unuseItems_);
    // Spares go after the views in use, so the views shown keep their order.
    usingItems_.insert(usingItems_.end(), unuseItems_.begin(), unuseItems_.end());
    unuseItems_.clear();
    while (usingItems_.size() < datas.size()) {
      T* view = Spawn();
      if (!view) break;
      OnItemSpawned(view);
      usingItems_.emplace_back(view);
    }
    const std::size_t shown = std::min(datas.size(), usingItems_.size());
    for (std::size_t i = 0; i < usingItems_.size(); ++i) {
      T* view = usingItems_[i].Get();
      if (i < shown) {
        view->sceneObject().SetActive(true);
        view->SetData(datas[i], static_cast<int>(i));
        view->transform().SetSiblingIndex(static_cast<int>(i));
        OnItemDisplayed(view, static_cast<int>(i));
      } else {
        view->sceneObject().SetActive(false);
      }
    }
    while (usingItems_.size() > shown) {
      unuseItems_.push_back(usingItems_.back());
      usingItems_.pop_back();
    }
    OnDisplay();
  }

  void AddUseItem(T* item) {
    item->transform().SetParent(&Parent(), false);
    usingItems_.emplace_back(item);
    item->sceneObject().SetActive(true);
  }
  void AddUnuseItem(T* item) {
    item->transform().SetParent(&Parent(), false);
    unuseItems_.emplace_back(item);
    item->sceneObject().SetActive(false);
  }
  void ResetView() {
    for (auto& view : usingItems_)
      if (T* v = view.Get()) v->ResetView();
  }

  template <class D>
  static void Reflect(engine::TypeBuilder<D>& t) {
    t.Field("itemTemplate", &D::itemTemplate).Field("itemParent", &D::itemParent);
  }

 protected:
  virtual void OnDisplay() {}
  virtual void OnItemSpawned(T* /*item*/) {}
  virtual void OnItemDisplayed(T* /*item*/, int /*index*/) {}

 private:
  engine::Transform& Parent() const {
    engine::Transform* p = itemParent.Get();
    return p ? *p : transform();
  }
  T* Spawn() {
    const T* prototype = itemTemplate.Get();
    if (!prototype) {
      if (!missingTold_)
        engine::Log::Error(sceneObject().name() + ": item template \"" + itemTemplate.path() +
                           "\" is missing; the list shows what it has");
      missingTold_ = true;
      return nullptr;
    }
    return engine::Instantiate(*prototype, &Parent().sceneObject());
  }
  static void DropDestroyed(std::vector<engine::Ref<T>>& views) {
    std::erase_if(views, [](const engine::Ref<T>& v) { return v.Get() == nullptr; });
  }

  std::vector<engine::Ref<T>> unuseItems_;
  std::vector<engine::Ref<T>> usingItems_;
  bool missingTold_ = false;
};

}  // namespace KodoExtension::GUI
