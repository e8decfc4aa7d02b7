// What a host supplies to run the game, and in which order. The desktop (desktop/program.cpp,
// desktop/window_loop.cpp, desktop/headless.cpp), the web page (web/web_program.cpp) and the test
// harness (tests/support/) each do these steps; a new host (a phone, a console) does the same.
// Nothing here is code to call: the functions named are the ones each step uses.
//
// Before the game launches
//  1. The data folder: engine::setDataDirectory(folder) with the generated data/ (pic/, sound/,
//     ...). A host that streams it names each part still on the way (engine::expectDataPart,
//     engine/core/data_parts.h; the parts are app/screen_data.h's) and each once it is in.
//  2. The randomness: engine::seedRandom(seed) for a replay or a repeated run, else
//     engine::seedRandomFromClock(); log the seed, so that a run can be repeated.
//  3. The services, lent together to one engine::HostServices (engine/host/host_services.h),
//     which starts the director afresh and installs them:
//     - a settings store (engine::SettingsStore) that keeps the player's save across runs: its
//       flush() must leave the old save or the new one, never half of one;
//     - an audio engine (sdl::openAudio(), or engine::SilentAudio where there is no sound);
//     - a host bridge (engine::HostBridge) offering the static methods of class
//       pawsprint::host_activity::kClassName (core/host_activity.h), registered under those
//       constants, never retyped: kOpenTweetDialog and kOpenFacebookDialog (text: share it),
//       kOpenUrl (text: open the address after host::isWebAddress), kInitLobi (load the local
//       boards), kSendRankingLobi (board, value: store it, send it online if there is a
//       service), kShowRankingLobi (open the ranking panel).
//  4. A view: engine::Director::instance().setView(...) with the drawable's size in pixels
//     (View::setFrameSize), and again whenever it changes.
//  5. The application: pawsprint::startGameApplication(), setCurrentLanguageCode(code) with the
//     player's language (sdl::preferredLanguage(), or the one asked for), then
//     applicationDidFinishLaunching(); false ends the host.
//
// Every frame
//  6. Input: each platform event through sdl::InputTranslator::translate into
//     sdl::Session::submit: touches and keys become the game's touches and focus moves; host
//     actions come back to the host (Resized: step 4 again; Quit; ToggleFullscreen).
//  7. Lifecycle: going to the background and back are the host actions EnterBackground and
//     EnterForeground, submitted like input (the session calls applicationDidEnterBackground and
//     applicationWillEnterForeground); a host that runs no frame while hidden steps once at once.
//  8. Time: sdl::FixedStepLoop (sdl/fixed_step_loop.h) advanced with the clock and the director's
//     interval, calling sdl::Session::step once per step due; it caps the catch-up after a stall.
//  9. Drawing: when a step ran (or the director is not animating), the director's scene drawn with
//     sdl::SdlRenderer (or engine::SoftwareRenderer onto a surface), then shown.
//
// At the end
// 10. Teardown, in this order: the application; then the engine::HostServices (the scenes stop
//     while the services are still there, the store is flushed, the services are taken out); then
//     what was lent, the online ranking last, so that its queue of unsent values is written.
#pragma once
