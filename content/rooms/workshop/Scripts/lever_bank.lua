-- The lever bank: pulled in the order its drum shows, the hatch under the levers springs open. A
-- lever out of order buzzes, flashes the drum red and starts the order over once the flash ends.
local levers = {}

function levers.OnChangeUserAnswer(object)
    local choice = object:GetComponent("ChoosingMysteryBase")
    if choice:JudgeCorrectAnswer() == "Mistake" then
        AudioManager.Instance:SEPlayOneShot("workshop/Audio/wrong")
        -- The input gate stays shut while the drum flashes, so no pull slips in before the reset.
        object.parent:Find("WrongFlash"):GetComponent("TweenSetting"):StartShowingTweens("ResetAnswer", object)
    end
end

function levers.ResetAnswer(object)
    object:GetComponent("ChoosingMysteryBase").userAnswer = {}
end

function levers.OnClearMystery(object)
    StateManager.Instance:SetToAllStates("LeversSolved", 1)
    AudioManager.Instance:SEPlayOneShot("workshop/Audio/hatch")
    object:GetComponent("ChoosingMysteryBase"):ContinuousPlayback(object)
end

return levers
