// Export macro of the shared COM stand-in library.
#pragma once
#if defined(OBCOM_BUILD)
#define OBCOM_API __attribute__((visibility("default")))
#else
#define OBCOM_API __attribute__((visibility("default")))
#endif
