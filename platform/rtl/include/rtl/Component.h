// TComponent: owns its components (kept in creation order, freed in reverse when it is freed),
// finds them by name without regard to case, and tells the components that asked for it when it
// goes away, so their references to it can be cleared.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/Export.h"
#include "rtl/Object.h"

class TComponent;

class RTL_API EComponentError : public Exception {
public:
    using Exception::Exception;
    ~EComponentError() override;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TOperation { opInsert, opRemove };

class RTL_API TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(const std::string& name);  // EComponentError when a sibling has it already
    [[nodiscard]] int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    [[nodiscard]] TComponent* Owner() const { return owner_; }
    [[nodiscard]] int ComponentCount() const { return static_cast<int>(components_.size()); }
    [[nodiscard]] TComponent* Components(int i) const { return components_.at(static_cast<size_t>(i)); }
    [[nodiscard]] TComponent* FindComponent(const std::string& name) const;
    void InsertComponent(TComponent* component);  // takes ownership
    void RemoveComponent(TComponent* component);  // gives it up without freeing it

    // `other` is told (Notification with opRemove) when this component is freed.
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);

    [[nodiscard]] bool Destroying() const { return destroying_; }

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    // Does to the others what freeing it does (those that asked are told, the owned components
    // freed, the owner left) and forgets its name and tag: the object stays, as if made anew
    // without an owner, for its class to use again.
    void Retire();
    // For an owner that parks components of its own and takes them back (a dataset its fields
    // between a close and the next open). A component nobody watches and that owns none can
    // leave quietly: Release has it leave as Retire does, the owner not told, and DropReleased
    // then takes all released ones out of the owner's list in one pass; Adopt takes one back,
    // as InsertComponent does but untold.
    [[nodiscard]] bool Unwatched() const { return notified_.empty() && components_.empty(); }
    void Release(TComponent* component);
    void DropReleased();
    void Adopt(TComponent* component);

private:
    void leave();  // what freeing does to the others
    std::string name_;
    int tag_ = 0;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> notified_;
    bool destroying_ = false;
};
