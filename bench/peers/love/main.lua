-- PawSprint's two engine benchmarks written for LÖVE, with the layout, timelines and motion of
-- bench/peers/*.cpp, printing the same checksum line:
--   love bench/peers/love tree N FRAMES SEED       node update, transforms as love.math.Transform
--   love bench/peers/love tree-lua N FRAMES SEED   node update, transforms in plain Lua numbers
--   love bench/peers/love sprites N FRAMES SEED [rotated]
local bit = require("bit")

local FRAME = 1 / 60
-- The node update's checksum is taken after this many frames (see bench/peers/peer_common.h).
local TREE_CHECKSUM_FRAME = 70
local WIDTH, HEIGHT, MARGIN = 1280, 720, 32

-- The shared 32-bit xorshift (13, 17, 5); LuaJIT's bit operations work on signed 32-bit values.
local function xorshift(seed)
  local state = bit.tobit(seed == 0 and 1 or seed)
  local generator = {}
  function generator.below(bound)
    state = bit.bxor(state, bit.lshift(state, 13))
    state = bit.bxor(state, bit.rshift(state, 17))
    state = bit.bxor(state, bit.lshift(state, 5))
    local unsigned = state < 0 and state + 4294967296 or state
    return unsigned % bound
  end
  return generator
end

local function sineInOut(t)
  return -0.5 * (math.cos(math.pi * t) - 1)
end

-- Runs `step` every frame and takes `sum` once after the checksum frame (or the last, if
-- sooner), leaving the sum out of the time. Returns the checksum and the seconds.
local function timeTreeFrames(frames, step, sum)
  local checksumFrame, checksum, seconds = math.min(frames, TREE_CHECKSUM_FRAME), 0, 0
  local start = love.timer.getTime()
  for frame = 1, frames do
    step()
    if frame == checksumFrame then
      seconds = seconds + love.timer.getTime() - start
      checksum = sum()
      start = love.timer.getTime()
    end
  end
  return checksum, seconds + love.timer.getTime() - start
end

local function report(checksum, seconds, frames)
  io.write(string.format("checksum %.2f ms_per_frame %.4f\n", checksum, seconds * 1000 / frames))
  io.stdout:flush()
end

-- N nodes, node i's parent (i - 1) / 8, each with its own three timelines.
local function makeTree(count, seed)
  local random = xorshift(seed)
  local nodes = {}
  for i = 0, count - 1 do
    local baseX = random.below(97)
    local baseY = random.below(89)
    nodes[i + 1] = {
      parent = i > 0 and math.floor((i - 1) / 8) + 1 or false,
      baseX = baseX, baseY = baseY, x = baseX, y = baseY,
      moveTime = 0, spinTime = 0, pulseTime = 0, rotation = 0, scale = 1,
    }
  end
  return nodes
end

-- The eased move there and back (1 s each way), a turn every 2 s, a pulse to 1.2 and back.
local function stepTimelines(node)
  node.moveTime = math.fmod(node.moveTime + FRAME, 2)
  node.spinTime = math.fmod(node.spinTime + FRAME, 2)
  node.pulseTime = math.fmod(node.pulseTime + FRAME, 1)
  local move = node.moveTime
  node.x = node.baseX + (move < 1 and 40 * sineInOut(move) or 40 - 40 * sineInOut(move - 1))
  node.rotation = node.spinTime / 2 * 360
  local pulse = node.pulseTime
  node.scale = pulse < 0.5 and 1 + 0.2 * pulse / 0.5 or 1.2 - 0.2 * (pulse - 0.5) / 0.5
end

-- World transforms with LÖVE's own transform objects. Our rotation turns clockwise with y up,
-- LÖVE's with y down: the same matrix takes the negated angle.
local function treeWithTransforms(count, frames, seed)
  local nodes = makeTree(count, seed)
  for _, node in ipairs(nodes) do
    node.world = love.math.newTransform()
  end
  local sum = function()
    local total = 0
    for _, node in ipairs(nodes) do
      local _, _, _, tx, _, _, _, ty = node.world:getMatrix()
      total = total + tx + ty
    end
    return total
  end
  local checksum, seconds = timeTreeFrames(frames, function()
    for i = 1, count do
      stepTimelines(nodes[i])
    end
    for i = 1, count do
      local node = nodes[i]
      local world = node.world
      world:reset()
      if node.parent then
        world:apply(nodes[node.parent].world)
      end
      world:translate(node.x, node.y)
      world:rotate(-math.rad(node.rotation))
      world:scale(node.scale, node.scale)
      world:translate(-10, -10)
    end
  end, sum)
  report(checksum, seconds, frames)
end

-- The same with the six numbers of each transform kept in plain Lua fields.
local function treeInLua(count, frames, seed)
  local nodes = makeTree(count, seed)
  local sum = function()
    local total = 0
    for _, node in ipairs(nodes) do
      total = total + node.tx + node.ty
    end
    return total
  end
  local checksum, seconds = timeTreeFrames(frames, function()
    for i = 1, count do
      stepTimelines(nodes[i])
    end
    for i = 1, count do
      local node = nodes[i]
      local radians = node.rotation * math.pi / 180
      local cosine, sine, scale = math.cos(radians), math.sin(radians), node.scale
      local a, b, c, d = cosine * scale, -sine * scale, sine * scale, cosine * scale
      local tx = node.x - (a * 10 + c * 10)
      local ty = node.y - (b * 10 + d * 10)
      if node.parent then
        local p = nodes[node.parent]
        node.a, node.b = p.a * a + p.c * b, p.b * a + p.d * b
        node.c, node.d = p.a * c + p.c * d, p.b * c + p.d * d
        node.tx, node.ty = p.a * tx + p.c * ty + p.tx, p.b * tx + p.d * ty + p.ty
      else
        node.a, node.b, node.c, node.d, node.tx, node.ty = a, b, c, d, tx, ty
      end
    end
  end, sum)
  report(checksum, seconds, frames)
end

-- The shared 64 x 64 picture: a colour ramp inside a disc whose edge fades over one pixel.
local function makeBall()
  local data = love.image.newImageData(64, 64)
  for y = 0, 63 do
    for x = 0, 63 do
      local distance = math.sqrt((x - 31.5) ^ 2 + (y - 31.5) ^ 2)
      local alpha = math.floor(math.min(math.max(32 - distance, 0), 1) * 255)
      data:setPixel(x, y, 4 * x / 255, 4 * y / 255, 200 / 255, alpha / 255)
    end
  end
  return love.graphics.newImage(data)
end

local function wrap(value, size)
  if value < -MARGIN then return value + size + 2 * MARGIN end
  if value > size + MARGIN then return value - size - 2 * MARGIN end
  return value
end

-- Moving, alpha-blended sprites drawn each frame and presented (Xvfb's screen is offscreen).
local function sprites(count, frames, seed, rotated)
  local ball = makeBall()
  local random = xorshift(seed)
  local movers = {}
  for i = 1, count do
    local mover = {}
    mover.x = random.below(WIDTH)
    mover.y = random.below(HEIGHT)
    mover.vx = random.below(9) - 4
    mover.vy = random.below(9) - 4
    mover.rotation = rotated and random.below(360) or 0
    mover.opacity = (96 + random.below(160)) / 255
    movers[i] = mover
  end
  love.graphics.setBlendMode("alpha")
  local start = love.timer.getTime()
  for _ = 1, frames do
    love.graphics.clear(0, 0, 0, 1)
    for i = 1, count do
      local mover = movers[i]
      mover.x = wrap(mover.x + mover.vx, WIDTH)
      mover.y = wrap(mover.y + mover.vy, HEIGHT)
      love.graphics.setColor(1, 1, 1, mover.opacity)
      if rotated then
        mover.rotation = (mover.rotation + 3) % 360
        love.graphics.draw(ball, mover.x, HEIGHT - mover.y, math.rad(mover.rotation), 1, 1, 32, 32)
      else
        love.graphics.draw(ball, mover.x - 32, HEIGHT - mover.y - 32)
      end
    end
    love.graphics.present()
  end
  local seconds = love.timer.getTime() - start
  local checksum = 0
  for _, mover in ipairs(movers) do
    checksum = checksum + mover.x + mover.y + mover.rotation
  end
  report(checksum, seconds, frames)
end

function love.run()
  local mode, count, frames, seed, variant = arg[2], tonumber(arg[3]), tonumber(arg[4]),
    tonumber(arg[5]), arg[6]
  local ok, failure = pcall(function()
    if mode == "tree" then
      treeWithTransforms(count, frames, seed)
    elseif mode == "tree-lua" then
      treeInLua(count, frames, seed)
    elseif mode == "sprites" then
      sprites(count, frames, seed, variant == "rotated")
    else
      error("usage: love <folder> tree|tree-lua|sprites N FRAMES SEED [rotated]")
    end
  end)
  if not ok then
    io.stderr:write(tostring(failure), "\n")
  end
  return function() return ok and 0 or 1 end
end
