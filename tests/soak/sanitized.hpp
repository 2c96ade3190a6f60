// Whether this build runs under AddressSanitizer, which makes the soak runs
// slower and keeps freed memory in quarantine.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZARVO_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARVO_SOAK_SANITIZED 1
#endif
#endif
#ifndef ZARVO_SOAK_SANITIZED
#define ZARVO_SOAK_SANITIZED 0
#endif
