-- The three dials of the safe: solved, the door swings open and the clear chime plays.
local puzzle = {}

function puzzle.OnClearMystery(object)
    StateManager.Instance:SetToAllStates("SafeSolved", 1)
    object:GetComponent("CombinationMysteryBase"):ContinuousPlayback(object)
end

return puzzle
