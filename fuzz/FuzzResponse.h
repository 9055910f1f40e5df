// What the transport would have brought: the fuzzer's bytes as the body, its first bit choosing an
// ordinary or an error status.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/Http.h"

inline net::Response RespostaFuzz(const uint8_t* data, size_t size)
{
    net::Response answer;
    answer.status = size > 0 && (data[0] & 1) != 0 ? 500 : 200;
    answer.statusLine = answer.status == 200 ? "HTTP/1.1 200 OK" : "HTTP/1.1 500 Internal Server Error";
    answer.body.assign(reinterpret_cast<const char*>(data), size);
    return answer;
}
