-- A headless Ardour session around ThrumvaneVST, run by ardour7-lua on the Dummy backend.
--
--   create DIR NAME RENDERS PRESET [INDEX=VALUE ...]
--     A new session with one stereo track that records two seconds of the Dummy backend's
--     test signal, exported as RENDERS/dry.wav; then the plug-in on that track, the preset
--     (a program of the plug-in, by name) and the parameter values set through Ardour, the
--     session saved and exported as RENDERS/wet.wav.
--   reload DIR NAME RENDERS
--     The saved session loaded again and exported as RENDERS/wet-reloaded.wav.
--
-- Both print the plug-in's parameters as Ardour sees them ("parameter", index, name, value),
-- its latency and, when all is written, "done": the test reads these lines.
local mode, dir, name, renders = arg[1], arg[2], arg[3], arg[4]
local export_preset = "c0b3e7a2-5d0e-4c8e-9f41-7a1d2b3c4d5e" -- written by the test
local track_name = "Dummy In"

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(backend, "no Dummy backend")
backend:set_device_name("Sine Sweep Swell")
backend:set_sample_rate(48000)
backend:set_buffer_size(512)
assert(AudioEngine:start(false) == 0, "the audio engine did not start")

-- One line of tab-separated fields (Ardour's print puts spaces between its arguments).
local function report(...)
  local fields = {}
  for i, v in ipairs({...}) do fields[i] = tostring(v) end
  print(table.concat(fields, "\t"))
end

local function export(render, region)
  local first = region:position():samples()
  local last = first + region:length():samples()
  local e = Session:simple_export()
  e:set_name(render)
  e:set_folder(renders)
  e:set_range(first, last)
  assert(e:set_preset(export_preset), "no float WAV export preset")
  assert(e:check_outputs(), "nothing to export")
  assert(e:run_export(), "export failed")
  report("render", render, first, last)
  -- Ardour winds the export down on its own threads after run_export returns; changing or
  -- closing the session meanwhile at times crashes it.
  sleep(1)
end

local function list(proc)
  local plugin = proc:to_insert():plugin(0)
  report("plugin", plugin:name(), plugin:unique_id(), plugin:parameter_count())
  for i = 0, plugin:parameter_count() - 1 do
    local value = ARDOUR.LuaAPI.get_processor_param(proc, i)
    report("parameter", i, plugin:parameter_label(i), value)
  end
  report("latency", proc:signal_latency())
end

-- Ardour takes a new plug-in latency into its compensation a little later, on its own thread;
-- an export before that would not be aligned.
local function await_latency(track, proc)
  for _ = 1, 100 do
    if track:playback_latency(false) == proc:signal_latency()
       and Session:worst_latency_preroll() >= proc:signal_latency() then
      return
    end
    sleep(0.1)
  end
  error("the track never took the plug-in's latency")
end

local function only_region(track)
  local regions = track:playlist():region_list():table()
  assert(#regions == 1, "the track holds " .. #regions .. " regions")
  return regions[1]
end

if mode == "create" then
  assert(create_session(dir, name, 48000), "no new session")
  local track = Session:new_audio_track(2, 2, nil, 1, track_name, ARDOUR.PresentationInfo.max_order,
                                        ARDOUR.TrackMode.Normal, true):front()
  track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
  Session:maybe_enable_record(false)
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  sleep(2)
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  sleep(1)
  track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
  local region = only_region(track)
  export("dry", region)

  -- From here on only the recording reaches the plug-in, never the live input while the
  -- transport stands, so that every export starts from the same state.
  track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorDisk, PBD.GroupControlDisposition.NoGroup)
  local proc = ARDOUR.LuaAPI.new_plugin(Session, "Thrumvane", ARDOUR.PluginType.LXVST, "")
  assert(not proc:isnil(), "Ardour does not know the plug-in")
  assert(track:add_processor_by_index(proc, 0, nil, true) == 0, "the plug-in was not inserted")
  local plugin = proc:to_insert():plugin(0)
  local preset = plugin:preset_by_label(arg[5])
  assert(preset and preset.valid, "no preset " .. arg[5])
  assert(plugin:load_preset(preset), "preset " .. arg[5] .. " did not load")
  for i = 6, #arg do
    local index, value = arg[i]:match("^(%d+)=(.+)$")
    assert(ARDOUR.LuaAPI.set_processor_param(proc, tonumber(index), tonumber(value)), "cannot set " .. arg[i])
  end
  list(proc)
  await_latency(track, proc)
  assert(Session:save_state("", false, false, false, false, false) == 0, "the session was not saved")
  export("wet", region)
else
  assert(load_session(dir, name), "the session did not load")
  local track = Session:route_by_name(track_name):to_track()
  local proc = track:nth_plugin(0)
  assert(not proc:isnil(), "the reloaded track has no plug-in")
  list(proc)
  await_latency(track, proc)
  export("wet-reloaded", only_region(track))
  assert(track:remove_processor(proc, nil, true) == 0, "the plug-in was not removed")
end
-- Everything is on disk now. Ardour 7.3 at times corrupts its heap while it closes a session or
-- exits, with its own plug-ins as well, so the test takes this line, not the exit status.
print("done")
close_session()
