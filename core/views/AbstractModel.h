#pragma once
// AbstractModel: base of the plain (non-component) disposable objects.
//
//   class ScoreModel : public Tessel::Core::AbstractModel { ... };
//   auto model = std::make_shared<ScoreModel>();
//   model->disposables.Add(coin.Subscribe(...));   // ends with the model
//   model->OnDispose().Subscribe([] { ... });
//   model->Dispose();   // OnDispose fires, then every member of `disposables` ends
//
// Keep models in a std::shared_ptr (AbstractPresenter and the view pairing share
// them). A model held that way stays alive until its Dispose returns, even when a
// subscriber drops the last owner. A model held any other way must not be
// destroyed by its own OnDispose subscribers.
#include <memory>

#include "core/views/IModel.h"
#include "core/views/SimpleSubject.h"
#include "engine/rx/CompositeDisposable.h"

namespace Tessel::Core {

class AbstractModel : public IModel, public std::enable_shared_from_this<AbstractModel> {
public:
    ~AbstractModel() override = default;
    AbstractModel(const AbstractModel&) = delete;
    AbstractModel& operator=(const AbstractModel&) = delete;

    SimpleSubject& OnDispose() final { return onDispose; }

    /// The first call fires OnDispose, then disposes `disposables`; later calls
    /// do nothing. Overrides should call this one.
    void Dispose() override;
    bool IsDisposed() const { return disposed; }

    /// Subscriptions that must end with the model. Destroying the model without
    /// Dispose() leaves them running (as with every disposable).
    engine::rx::CompositeDisposable disposables;

protected:
    AbstractModel() = default;

    bool disposed = false;

private:
    SimpleSubject onDispose;
};

} // namespace Tessel::Core
