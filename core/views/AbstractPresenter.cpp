#include "core/views/AbstractPresenter.h"

#include <stdexcept>
#include <utility>

#include "core/views/AbstractView.h"
#include "core/views/CommunicableAbstractModel.h"
#include "core/views/CommunicableAbstractView.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/rx/AddTo.h"
#include "engine/rx/CompositeDisposable.h"

namespace Tessel::Core {

struct AbstractPresenter::Group {
    std::shared_ptr<AbstractModel> model;
    std::vector<engine::Ref<engine::Component>> views;
    // The presenter's own subscriptions; kept here so that their ties to scene
    // objects hold, and ended when the presenter goes.
    engine::rx::CompositeDisposable bindings;
};

AbstractPresenter::AbstractPresenter(std::shared_ptr<AbstractModel> model, engine::Ref<engine::Component> view,
                                     engine::Ref<engine::Component> view2, engine::Ref<engine::Component> view3,
                                     engine::Ref<engine::Component> view4, engine::Ref<engine::Component> view5) {
    if (!view) throw std::invalid_argument("AbstractPresenter: the first view is required");
    std::vector<engine::Ref<engine::Component>> list{view};
    for (auto* optional : {&view2, &view3, &view4, &view5})
        if (*optional) list.push_back(*optional);
    HiddenConstructor(std::move(model), std::move(list));
}

AbstractPresenter::AbstractPresenter(std::shared_ptr<AbstractModel> model, std::vector<engine::Ref<engine::Component>> views) {
    HiddenConstructor(std::move(model), std::move(views));
}

AbstractPresenter::~AbstractPresenter() {
    if (group) group->bindings.Dispose();
}

const std::shared_ptr<AbstractModel>& AbstractPresenter::Model() const { return group->model; }

const std::vector<engine::Ref<engine::Component>>& AbstractPresenter::Views() const { return group->views; }

void AbstractPresenter::HiddenConstructor(std::shared_ptr<AbstractModel> model,
                                          std::vector<engine::Ref<engine::Component>> views) {
    group = std::make_shared<Group>();
    group->model = std::move(model);
    group->views = std::move(views);

    std::weak_ptr<Group> weak = group;
    auto disposeGroup = [weak] {
        if (auto g = weak.lock()) DisposeGroup(std::move(g));
    };
    auto communicableModel = std::dynamic_pointer_cast<CommunicableAbstractModel>(group->model);

    for (const auto& component : group->views) {
        engine::Component* c = component.Get();
        if (!c) continue;
        AbstractView* view = c->GetComponent<AbstractView>();
        if (!view) continue;
        if (communicableModel)
            if (auto* communicableView = dynamic_cast<CommunicableAbstractView*>(view))
                communicableView->SetCommunicable(communicableModel);
        engine::rx::Disposable handle = view->OnDispose().Subscribe(disposeGroup);
        engine::rx::AddTo(handle, engine::Ref<engine::GameObject>(&c->GetGameObject()));
        group->bindings.Add(std::move(handle));
    }

    if (group->model) {
        engine::rx::Disposable handle = group->model->OnDispose().Subscribe(disposeGroup);
        group->model->disposables.Add(handle);
        group->bindings.Add(std::move(handle));
    }
}

void AbstractPresenter::Dispose() {
    // Through a copy: the presenter itself may be destroyed by a subscriber below.
    DisposeGroup(group);
}

void AbstractPresenter::DisposeGroup(std::shared_ptr<Group> group) {
    if (group->model) group->model->Dispose();
    // The list never changes after construction, so nested disposals (a view's
    // OnDispose calls back in here) cannot disturb this loop.
    for (const auto& component : group->views) {
        engine::Component* c = component.Get();
        if (!c) continue;
        engine::GameObject& object = c->GetGameObject();
        if (AbstractView* view = object.GetComponent<AbstractView>()) {
            view->Dispose();
        } else if (engine::Scene* scene = object.GetScene()) {
            scene->Destroy(object);
        }
    }
}

} // namespace Tessel::Core
