#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "core/interfaces/ICloudSave.h"
#include "core/serialization/RecordType.h"

namespace Corvane::Utils::UI {
/// The record class a cloud save is downloaded as, with the way to read a downloaded record as an `ICloudSave`.
class CloudSaveType {
 public:
  CloudSaveType() = default;

  template <class T>
  requires std::is_base_of_v<Core::ICloudSave, T>
  static CloudSaveType Of() {
    CloudSaveType type;
    type.record = &Core::RecordType::Of<T>();
    type.view = [](const std::shared_ptr<void>& downloaded) -> std::shared_ptr<Core::ICloudSave> {
      return std::static_pointer_cast<T>(downloaded);
    };
    return type;
  }

  /// Null for a type never set.
  const Core::RecordType* Record() const { return record; }
  /// A downloaded record as the save it is; null for null.
  std::shared_ptr<Core::ICloudSave> View(const std::shared_ptr<void>& downloaded) const {
    return downloaded && view ? view(downloaded) : nullptr;
  }

 private:
  const Core::RecordType* record = nullptr;
  std::function<std::shared_ptr<Core::ICloudSave>(const std::shared_ptr<void>&)> view;
};
}  // namespace Corvane::Utils::UI
