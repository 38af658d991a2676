-- The gear train on the workbench: with all three marks set as the blueprint shows, the train
-- turns, the drive shaft runs out to the lever bank and the clear chime plays.
local gears = {}

function gears.OnClearMystery(object)
    StateManager.Instance:SetToAllStates("GearsSet", 1)
    object:GetComponent("CombinationMysteryBase"):ContinuousPlayback(object)
end

return gears
