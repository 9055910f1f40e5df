// The one exception hierarchy of the system. Thrown by value, caught by const&.
// Default visibility, so a failure thrown inside the plug-in reaches the host as the same type.
#pragma once

#include <exception>
#include <string>

#include "rtl/Export.h"

class RTL_API Exception : public std::exception {
public:
    explicit Exception(std::string message);
    ~Exception() override;

    [[nodiscard]] const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The silent abort: ends an operation after its message was shown; the message loop swallows it.
class RTL_API EAbort : public Exception {
public:
    EAbort();
    ~EAbort() override;
};

[[noreturn]] RTL_API void Abort();

class RTL_API EConvertError : public Exception {
public:
    using Exception::Exception;
    ~EConvertError() override;
};

class RTL_API EVariantError : public Exception {
public:
    using Exception::Exception;
    ~EVariantError() override;
};

class RTL_API EListError : public Exception {
public:
    using Exception::Exception;
    ~EListError() override;
};

class RTL_API EInOutError : public Exception {
public:
    using Exception::Exception;
    ~EInOutError() override;
};

class RTL_API EDatabaseError : public Exception {
public:
    using Exception::Exception;
    ~EDatabaseError() override;
};

// An error the database itself raised: `ErrorCode` is Oracle's number (1403 for ORA-01403),
// `Message` is the database's text ("ORA-01403: no data found").
class RTL_API EDBEngineError : public EDatabaseError {
public:
    EDBEngineError(int errorCode, std::string text);
    ~EDBEngineError() override;

    [[nodiscard]] int ErrorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};
