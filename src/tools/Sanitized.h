// Whether this build runs under AddressSanitizer, which reserves terabytes of address space for
// itself and reports on standard error.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZELMORA_ADDRESS_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELMORA_ADDRESS_SANITIZED
#endif
#endif

#ifdef ZELMORA_ADDRESS_SANITIZED
constexpr bool addressSanitized = true;
#else
constexpr bool addressSanitized = false;
#endif
