#pragma once
// IModalFactory: makes a modal screen (a dialog over the current screen). Declared
// for modal flows; the ScreenManager does not use it.
#include <memory>

#include "core/views/AbstractModel.h"

namespace Tessel::Core {

class IModalFactory {
public:
    virtual ~IModalFactory() = default;
    virtual std::shared_ptr<AbstractModel> Instantiate() = 0;
};

} // namespace Tessel::Core
