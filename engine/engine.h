#pragma once

// Every public header of the engine layer, by facility.

// base
#include "engine/base/autorelease_pool.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/geometry.h"
#include "engine/base/log.h"
#include "engine/base/map.h"
#include "engine/base/mat4.h"
#include "engine/base/ref.h"
#include "engine/base/string_utils.h"
#include "engine/base/value.h"
#include "engine/base/vector.h"

// platform
#include "engine/platform/clock.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/image.h"
#include "engine/platform/property_list.h"
#include "engine/platform/random_helper.h"

// actions
#include "engine/actions/ease_functions.h"

// audio
#include "engine/audio/simple_audio_engine.h"

// storage
#include "engine/storage/user_default.h"

// network
#include "engine/network/curl_http_transport.h"
#include "engine/network/fake_http_transport.h"
#include "engine/network/http_client.h"
#include "engine/network/http_request.h"
#include "engine/network/http_response.h"
#include "engine/network/http_transport.h"

// jni
#include "engine/jni/fake_java.h"
#include "engine/jni/java_bridge.h"
#include "engine/jni/java_strings.h"
