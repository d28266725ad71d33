#include "core/screens/IScreenFactory.h"

#include "engine/object/Ref.h"

namespace Tessel::Core {

namespace {

class ViewScreen final : public IModel {
public:
    explicit ViewScreen(AbstractView& view) : view(&view) {}
    void Dispose() override {
        if (AbstractView* v = view.Get()) v->Dispose();
    }
    SimpleSubject& OnDispose() override {
        if (AbstractView* v = view.Get()) return v->OnDispose();
        return afterDestruction;
    }

private:
    engine::Ref<AbstractView> view;
    SimpleSubject afterDestruction;
};

} // namespace

ScreenModel ScreenOf(AbstractView& view) { return std::make_shared<ViewScreen>(view); }

} // namespace Tessel::Core
