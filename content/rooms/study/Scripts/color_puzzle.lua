-- The four coloured buttons of the box: solved, the lid opens and the clear chime plays.
local puzzle = {}

function puzzle.OnClearMystery(object)
    StateManager.Instance:SetToAllStates("BoxSolved", 1)
    object:GetComponent("ChoosingMysteryBase"):ContinuousPlayback(object)
end

return puzzle
