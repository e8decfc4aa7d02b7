-- The benchmark peer needs a 1280 x 720 window without vsync, and neither sound nor joysticks.
function love.conf(t)
  t.identity = "pawsprint-bench-peer"
  t.window.title = "PawSprint benchmark peer"
  t.window.width = 1280
  t.window.height = 720
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  t.modules.video = false
end
