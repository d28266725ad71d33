#pragma once
// AbstractView: base of the components that are disposed as a whole with their
// scene object.
//
//   class CourseView : public Tessel::Core::AbstractView { ... };
//   view->OnDispose().Subscribe([] { ... });
//   view->Dispose();   // destruction of the object is requested, then OnDispose fires
//
// Inside OnDispose the view, its object, its children and their components are
// all still there (the engine destroys them at the end of the frame), so a
// subscriber may read them or build the view's successor. Dispose acts once.
// Destroying the object without Dispose() does not fire OnDispose.
#include "core/views/IModel.h"
#include "core/views/SimpleSubject.h"
#include "engine/object/Behaviour.h"

namespace Tessel::Core {

class AbstractView : public engine::Behaviour, public IModel {
public:
    ~AbstractView() override = default;

    SimpleSubject& OnDispose() final { return onDispose; }

    /// The first call requests the destruction of this view's scene object (end of
    /// frame) and then fires OnDispose; later calls do nothing. Overrides should
    /// call this one.
    void Dispose() override;
    bool IsDisposed() const { return disposed; }

protected:
    AbstractView() = default;

    bool disposed = false;

private:
    SimpleSubject onDispose;
};

} // namespace Tessel::Core
