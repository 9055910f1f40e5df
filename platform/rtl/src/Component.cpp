// Ownership and free notification of components.
#include "rtl/Component.h"

#include <algorithm>
#include <strings.h>

// Components form an ownership tree: an owner holds its children in components_ and, when
// destroyed or retired, deletes them last first after telling every component linked to it by free
// notification. Free notification links are kept in both components' notified_ lists, so whichever
// leaves first reaches the other through Notification with opRemove. InsertComponent moves a
// component from any earlier owner; Release only marks one, and DropReleased later prunes the
// marked. SetName keeps names unique under one owner, compared without case.
EComponentError::~EComponentError() = default;

namespace {

bool sameName(const std::string& a, const std::string& b)
{
    // Lengths are compared first, so strncasecmp over a's length covers all of both: "Edit1"
    // matches "EDIT1" but not "Edit10".
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// A component stands at most once in each list (an owner's, a notified one's).
void erase(std::vector<TComponent*>& list, TComponent* c)
{
    const auto at = std::find(list.begin(), list.end(), c);
    if (at != list.end()) {
        list.erase(at);
    }
}

}  // namespace

TComponent::TComponent(TComponent* owner)
{
    if (owner != nullptr) {
        owner->InsertComponent(this);
    }
}

TComponent::~TComponent()
{
    leave();
}

void TComponent::Retire()
{
    leave();
    destroying_ = false;
    name_.clear();
    tag_ = 0;
}

void TComponent::leave()
{
    destroying_ = true;
    // Tell first, so nobody reaches a half-freed component through a stale reference.
    auto notified = notified_;
    notified_.clear();
    for (TComponent* other : notified) {
        other->RemoveFreeNotification(this);
        other->Notification(this, TOperation::opRemove);
    }
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Clearing owner_ before the delete keeps the child's own leave from calling
        // RemoveComponent on this list while it is being emptied.
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_ != nullptr) {
        owner_->RemoveComponent(this);
    }
}

void TComponent::Release(TComponent* component)
{
    // Stays in the list, marked by having no owner, until DropReleased.
    component->owner_ = nullptr;
    component->name_.clear();
    component->tag_ = 0;
}

void TComponent::DropReleased()
{
    // Keeps only children whose owner_ is still this, which drops those that Release marked.
    std::erase_if(components_, [this](const TComponent* c) { return c->owner_ != this; });
}

void TComponent::Adopt(TComponent* component)
{
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::SetName(const std::string& name)
{
    if (!name.empty() && owner_ != nullptr) {
        TComponent* other = owner_->FindComponent(name);
        if (other != nullptr && other != this) {
            throw EComponentError("A component named " + name + " already exists");
        }
    }
    name_ = name;
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    if (name.empty()) {
        return nullptr;
    }
    for (TComponent* c : components_) {
        if (sameName(c->name_, name)) {
            return c;
        }
    }
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component->owner_ != nullptr) {
        component->owner_->RemoveComponent(component);
    }
    Adopt(component);
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    erase(components_, component);
    component->owner_ = nullptr;
    Notification(component, TOperation::opRemove);
}

void TComponent::FreeNotification(TComponent* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    // The second, mutual call finds this already listed and stops, so the link is made exactly
    // once in each list.
    if (std::find(notified_.begin(), notified_.end(), other) == notified_.end()) {
        notified_.push_back(other);
        // Both ends are told, whichever is freed first.
        other->FreeNotification(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* other)
{
    erase(notified_, other);
}

void TComponent::Notification(TComponent*, TOperation) {}
