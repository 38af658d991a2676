-- The lever bank before the gear train drives it: the levers are jammed, so a pull only clunks
-- and buzzes, and the player knows they wait for something rather than being decoration.
local jammed = {}

function jammed.OnPushed(object)
    local audio = AudioManager.Instance
    audio:SEPlayOneShot("workshop/Audio/rattle")
    audio:SEPlayOneShot("workshop/Audio/wrong")
    Log.Info("The lever bank is jammed")
end

return jammed
