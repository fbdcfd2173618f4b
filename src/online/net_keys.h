#pragma once

// The settings the game and its server share: the XOR keys of the request and reply envelopes (five
// printable characters and the terminating zero, applied cyclically over six bytes), the app key and channel
// of the channel-flag login, and the key of the stand-in social tokens the desktop host makes. A build may
// set its own with the CMake cache variables of the same names; the server is built with the same values.
// Never log them.
#ifndef IDLE_NET_REQUEST_KEY
#define IDLE_NET_REQUEST_KEY "Kq3vT"
#endif
#ifndef IDLE_NET_RESPONSE_KEY
#define IDLE_NET_RESPONSE_KEY "Rm8wZ"
#endif
#ifndef IDLE_HTTP_APP_KEY
#define IDLE_HTTP_APP_KEY "Tarrow"
#endif
#ifndef IDLE_HTTP_CHANNEL
#define IDLE_HTTP_CHANNEL "test"
#endif
#ifndef IDLE_SOCIAL_TOKEN_KEY
#define IDLE_SOCIAL_TOKEN_KEY "fbStandIn"
#endif

inline constexpr char kNetRequestKey[] = IDLE_NET_REQUEST_KEY;
inline constexpr char kNetResponseKey[] = IDLE_NET_RESPONSE_KEY;
// Bytes of one key cycle: the characters and their terminating zero.
inline constexpr int kNetKeyCycle = 6;
inline constexpr char kHttpAppKey[] = IDLE_HTTP_APP_KEY;
inline constexpr char kHttpChannel[] = IDLE_HTTP_CHANNEL;
inline constexpr char kSocialTokenKey[] = IDLE_SOCIAL_TOKEN_KEY;
static_assert(sizeof(kNetRequestKey) == kNetKeyCycle, "the request key has five characters");
static_assert(sizeof(kNetResponseKey) == kNetKeyCycle, "the response key has five characters");
