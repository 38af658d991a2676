-- The three symbol dials of the seed cabinet: solved, the lower drawer slides open and the clear
-- chime plays.
local puzzle = {}

function puzzle.OnClearMystery(object)
    StateManager.Instance:SetToAllStates("CabinetSolved", 1)
    object:GetComponent("CombinationMysteryBase"):ContinuousPlayback(object)
end

return puzzle
