#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/SafeCall.h"
#include "engine/diagnostics/Log.h"

namespace engine {

void DelayedCalls::Add(Behaviour* owner, std::string_view method, Ticks dueTicks, Ticks repeatTicks) {
  calls_.push_back(Call{nextOrder_++, ObjectRef<Behaviour>(owner), owner, std::string(method), dueTicks, repeatTicks});
}

void DelayedCalls::Cancel(const Behaviour* owner, std::string_view method) {
  for (auto& call : calls_) {
    if (call.ownerKey == owner && call.method == method) call.cancelled = true;
  }
}

void DelayedCalls::CancelAll(const Behaviour* owner) {
  for (auto& call : calls_) {
    if (call.ownerKey == owner) call.cancelled = true;
  }
}

bool DelayedCalls::IsPending(const Behaviour* owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return !call.cancelled && call.ownerKey == owner && call.method == method && call.owner;
  });
}

bool DelayedCalls::IsPending(const Behaviour* owner) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& call) { return !call.cancelled && call.ownerKey == owner && call.owner; });
}

void DelayedCalls::FireDue(Ticks nowTicks) {
  // (due time, order made): earliest due first, ties in the order the calls were made. Calls are found again by
  // their order when fired, since a fired method may add calls and move the list.
  std::vector<std::pair<Ticks, std::uint64_t>> due;
  for (const auto& call : calls_) {
    if (!call.cancelled && call.dueTicks <= nowTicks) due.emplace_back(call.dueTicks, call.order);
  }
  if (due.empty()) return;
  std::sort(due.begin(), due.end());
  for (const auto& entry : due) {
    const std::uint64_t order = entry.second;
    auto it = std::find_if(calls_.begin(), calls_.end(), [order](const Call& c) { return c.order == order; });
    if (it == calls_.end() || it->cancelled) continue;
    Behaviour* owner = it->owner.Get();
    if (!owner) {
      it->cancelled = true;
      continue;
    }
    const std::string method = it->method;
    if (it->repeatTicks > 0) {
      it->dueTicks += it->repeatTicks;
    } else {
      it->cancelled = true;
    }
    // `it` may be invalidated by calls the method adds; nothing below reads it.
    const InvokeTable::Method* target = owner->Invokables().Find(method);
    if (!target) {
      Log::Warning("Trying to Invoke method: {}.{} couldn't be called.", owner->TypeName(), method);
      continue;
    }
    SafeCall(method, [&] { (*target)(*owner); });
  }
  std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
}

}  // namespace engine
