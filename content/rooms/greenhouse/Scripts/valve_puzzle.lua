-- The four irrigation valves. A valve turned out of order buzzes and the valves start over; in the
-- right order, rain water runs to the barrel's tap and the clear chime plays.
local puzzle = {}

function puzzle.OnChangeUserAnswer(object)
    local choice = object:GetComponent("ChoosingMysteryBase")
    if choice:JudgeCorrectAnswer() == "Mistake" then
        AudioManager.Instance:SEPlayOneShot("greenhouse/Audio/wrong")
        -- Started over once the puzzle has judged this turn, so its verdict stays the mistake.
        ScriptEventTimer.WaitSecond("ResetAnswer", object, 0.15, object)
    end
end

function puzzle.ResetAnswer(object)
    object:GetComponent("ChoosingMysteryBase").userAnswer = {}
end

function puzzle.OnClearMystery(object)
    StateManager.Instance:SetToAllStates("ValvesSolved", 1)
    object:GetComponent("ChoosingMysteryBase"):ContinuousPlayback(object)
end

return puzzle
