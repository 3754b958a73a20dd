#pragma once
// Which sanitizer the code is built with, for the few places that must know (GCC says so through
// __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang only through __has_feature): each macro is 1 or 0.
#if defined(__SANITIZE_ADDRESS__)
#define CANOPY_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CANOPY_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef CANOPY_ADDRESS_SANITIZER
#define CANOPY_ADDRESS_SANITIZER 0
#endif

#if defined(__SANITIZE_THREAD__)
#define CANOPY_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CANOPY_THREAD_SANITIZER 1
#endif
#endif
#ifndef CANOPY_THREAD_SANITIZER
#define CANOPY_THREAD_SANITIZER 0
#endif
