/*
 * Checks component ownership and free notification through TProbe, which logs its name into freed
 * when destroyed and clears watched when told that component is being removed. Deleting an owner
 * runs its own destructor body and then frees its children newest first. Registering with
 * FreeNotification makes a target's deletion reach the watcher.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/Component.h"

namespace {

std::vector<std::string> freed;

class TProbe : public TComponent {
public:
    TProbe(TComponent* owner, const std::string& name) : TComponent(owner) { SetName(name); }
    ~TProbe() override { freed.push_back(Name()); }
    TComponent* watched = nullptr;

protected:
    void Notification(TComponent* c, TOperation op) override
    {
        TComponent::Notification(c, op);
        if (op == TOperation::opRemove && c == watched) {
            watched = nullptr;
        }
    }
};

TEST(Component, OwnedComponentsAreFreedInReverseOrderAndFoundWithoutCase)
{
    freed.clear();
    auto* form = new TProbe(nullptr, "Form");
    new TProbe(form, "First");
    new TProbe(form, "Second");
    EXPECT_EQ(form->ComponentCount(), 2);
    EXPECT_EQ(form->FindComponent("SECOND"), form->Components(1));
    // Names must be unique within one owner regardless of case, so "first" clashes with "First".
    EXPECT_THROW(new TProbe(form, "first"), EComponentError);
    delete form;
    // The owner's own destructor body runs first, then its components go, last created first.
    EXPECT_EQ(freed, (std::vector<std::string>{"Form", "Second", "First"}));
}

TEST(Component, FreeNotificationClearsTheReference)
{
    TProbe source(nullptr, "Source");
    auto* target = new TProbe(nullptr, "Target");
    source.watched = target;
    target->FreeNotification(&source);
    delete target;
    EXPECT_EQ(source.watched, nullptr);
}

}  // namespace
