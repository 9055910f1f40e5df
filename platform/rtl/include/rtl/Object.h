// Root of the class tree. `ClassName` gives the exact most-derived class name ("TSpeedButton"),
// which the screens compare when they walk their components.
#pragma once

#include <string>

#include "rtl/Export.h"

class RTL_API TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    [[nodiscard]] std::string ClassName() const;  // without namespaces
};
