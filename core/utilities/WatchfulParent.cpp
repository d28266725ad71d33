#include "core/utilities/WatchfulParent.h"

#include "engine/object/GameObject.h"

namespace Tessel::Core {

void WatchfulParent::OnDestroy() {
    for (IWatchfulChild* child : GetComponentsInChildren<IWatchfulChild>(false)) child->OnParentDestroy();
}

} // namespace Tessel::Core
