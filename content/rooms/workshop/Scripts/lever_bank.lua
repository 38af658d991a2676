-- The lever bank: pulled in the order its drum shows, the hatch under the levers springs open.
local levers = {}

function levers.OnClearMystery(object)
    StateManager.Instance:SetToAllStates("LeversSolved", 1)
    AudioManager.Instance:SEPlayOneShot("workshop/Audio/hatch")
    object:GetComponent("ChoosingMysteryBase"):ContinuousPlayback(object)
end

return levers
