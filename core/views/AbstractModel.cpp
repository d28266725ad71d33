#include "core/views/AbstractModel.h"

namespace Tessel::Core {

void AbstractModel::Dispose() {
    if (disposed) return;
    disposed = true;
    // A subscriber may release the last owner; `disposables` is still needed after it.
    std::shared_ptr<AbstractModel> keepAlive = weak_from_this().lock();
    onDispose.OnNext();
    disposables.Dispose();
}

} // namespace Tessel::Core
