#pragma once

// Every public header of the engine layer, by facility.

// base
#include "engine/base/autorelease_pool.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/engine_services.h"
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

// scheduler
#include "engine/scheduler/scheduler.h"

// events
#include "engine/events/event.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_keyboard.h"
#include "engine/events/event_listener.h"
#include "engine/events/event_listener_custom.h"
#include "engine/events/event_listener_keyboard.h"
#include "engine/events/event_listener_touch_all_at_once.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/events/event_touch.h"
#include "engine/events/touch.h"

// actions
#include "engine/actions/action.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_ease.h"
#include "engine/actions/action_fade_tint_blink.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_jump_bezier.h"
#include "engine/actions/action_manager.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/actions/ease_functions.h"
#include "engine/actions/orbit_camera.h"
#include "engine/actions/property_tween.h"

// scene
#include "engine/scene/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/draw_command.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/draw_recorder.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/sprite_mesh.h"
#include "engine/scene/text_metrics.h"
#include "engine/scene/texture_2d.h"
#include "engine/scene/texture_cache.h"

// render
#include "engine/render/clipping_node.h"
#include "engine/render/compositor.h"
#include "engine/render/picture.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_texture.h"
#include "engine/render/software_renderer.h"
#include "engine/render/text_rasterizer.h"

// effects
#include "engine/effects/animate.h"
#include "engine/effects/animation.h"
#include "engine/effects/animation_frame.h"
#include "engine/effects/motion_streak.h"
#include "engine/effects/particle_system.h"
#include "engine/effects/particle_system_quad.h"

// armature
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/armature/armature_file.h"
#include "engine/armature/bone.h"

// ui
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/layout_node_info.h"
#include "engine/ui/layout_vocabulary.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_atlas.h"
#include "engine/ui/text_bm_font.h"
#include "engine/ui/text_field.h"
#include "engine/ui/texture_slot.h"
#include "engine/ui/widget.h"

// audio
#include "engine/audio/simple_audio_engine.h"

// storage
#include "engine/storage/device_key.h"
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

// app
#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/app/gl_view.h"
