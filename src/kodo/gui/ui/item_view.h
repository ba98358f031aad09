#pragma once
// One view bound to one data item of a list: SetData keeps the item and its position, then ResetView
// lets a derived view refresh itself.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace KodoExtension::GUI {

template <class T>
class ItemView : public engine::Component {
 public:
  const T& HoldingData() const { return holdingData_; }
  int Index() const { return index_; }

  virtual void SetData(T data, int index) {
    holdingData_ = std::move(data);
    index_ = index;
    ResetView();
  }
  virtual void ResetView() {}

  template <class D>
  static void Reflect(engine::TypeBuilder<D>&) {}

 private:
  T holdingData_{};
  int index_ = -1;
};

}  // namespace KodoExtension::GUI
