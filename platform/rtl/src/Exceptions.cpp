// The exception hierarchy. Destructors are defined here so each class has one typeinfo, in this library.
#include "rtl/Exceptions.h"

Exception::Exception(std::string message) : message_(std::move(message)) {}
Exception::~Exception() = default;

EAbort::EAbort() : Exception("Operation aborted") {}
EAbort::~EAbort() = default;

void Abort()
{
    throw EAbort();
}

EConvertError::~EConvertError() = default;
EVariantError::~EVariantError() = default;
EListError::~EListError() = default;
EInOutError::~EInOutError() = default;
EDatabaseError::~EDatabaseError() = default;

EDBEngineError::EDBEngineError(int errorCode, std::string text) : EDatabaseError(std::move(text)), errorCode_(errorCode)
{}
EDBEngineError::~EDBEngineError() = default;
