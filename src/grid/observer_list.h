#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bidsim::grid {

// Keeps an observer registered for as long as it lives and takes it off its
// list when destroyed, whichever of the two goes first: no owner has to tear
// its views down in a hand-kept order.
class ObserverRegistration {
public:
    ObserverRegistration() = default;
    explicit ObserverRegistration(std::function<void()> remove) : remove_(std::move(remove)) {}
    ObserverRegistration(ObserverRegistration&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
    ObserverRegistration& operator=(ObserverRegistration&& other) noexcept {
        if (this != &other) {
            reset();
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    ObserverRegistration(const ObserverRegistration&) = delete;
    ObserverRegistration& operator=(const ObserverRegistration&) = delete;
    ~ObserverRegistration() { reset(); }

    void reset() {
        if (auto remove = std::exchange(remove_, nullptr)) remove();
    }

private:
    std::function<void()> remove_;
};

// The observers of one object. A copy of the object starts with no observers
// (they watch the original), and an assignment keeps the target's own.
template <class Observer>
class ObserverList {
public:
    ObserverList() = default;
    ObserverList(const ObserverList&) {}
    ObserverList(ObserverList&&) {}
    ObserverList& operator=(const ObserverList&) { return *this; }
    ObserverList& operator=(ObserverList&&) { return *this; }

    [[nodiscard]] ObserverRegistration add(Observer& observer) {
        if (std::find(list_->begin(), list_->end(), &observer) == list_->end()) list_->push_back(&observer);
        std::weak_ptr<std::vector<Observer*>> weak = list_;
        return ObserverRegistration([weak, target = &observer] {
            if (auto list = weak.lock()) list->erase(std::remove(list->begin(), list->end(), target), list->end());
        });
    }

    bool empty() const { return list_->empty(); }

    // Calls `tell` for every observer; one that unregisters while others are
    // being told is not told any more.
    template <class Tell>
    void notify(Tell&& tell) const {
        if (list_->empty()) return;
        const std::vector<Observer*> snapshot = *list_;
        for (Observer* observer : snapshot) {
            if (snapshot.size() == 1 || std::find(list_->begin(), list_->end(), observer) != list_->end())
                tell(*observer);
        }
    }

private:
    std::shared_ptr<std::vector<Observer*>> list_ = std::make_shared<std::vector<Observer*>>();
};

}  // namespace bidsim::grid
