-- The four irrigation valves: opened in the right order, rain water runs to the barrel's tap and
-- the clear chime plays.
local puzzle = {}

function puzzle.OnClearMystery(object)
    StateManager.Instance:SetToAllStates("ValvesSolved", 1)
    object:GetComponent("ChoosingMysteryBase"):ContinuousPlayback(object)
end

return puzzle
