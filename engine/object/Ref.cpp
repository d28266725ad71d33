#include "engine/object/Ref.h"

namespace engine {

void ThrowDeadReference(const std::type_info& type) {
    throw DeadReferenceError(std::string("use of a destroyed or unset object reference (") + type.name() +
                             "); check the Ref before using it");
}

} // namespace engine
