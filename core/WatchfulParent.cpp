#include "core/WatchfulParent.h"

#include "engine/core/GameObject.h"

namespace Tessel::Core {

void WatchfulParent::OnDestroy() {
    for (IWatchfulChild* child : GetComponentsInChildren<IWatchfulChild>(false)) child->OnParentDestroy();
}

} // namespace Tessel::Core
