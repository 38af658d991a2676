-- The four coloured buttons of the box. Each press shows the button going down; a colour out of
-- order buzzes, flashes the panel red and starts the sequence over once the flash ends. Solved,
-- the lid opens and the clear chime plays.
local puzzle = {}

local buttonOfState = {
    BoxRed = "RedButton",
    BoxBlue = "BlueButton",
    BoxYellow = "YellowButton",
    BoxGreen = "GreenButton",
}

function puzzle.OnChangeUserAnswer(object)
    local choice = object:GetComponent("ChoosingMysteryBase")
    local answer = choice.userAnswer
    local view = object.parent
    local button = view:Find(buttonOfState[answer[#answer]] .. "/Pressed")
    if button then
        button:GetComponent("TweenSetting"):StartShowingTweens()
    end
    if choice:JudgeCorrectAnswer() == "Mistake" then
        AudioManager.Instance:SEPlayOneShot("study/Audio/wrong")
        -- The input gate stays shut while the panel flashes, so no press slips in before the reset.
        view:Find("WrongFlash"):GetComponent("TweenSetting"):StartShowingTweens("ResetAnswer", object)
    end
end

function puzzle.ResetAnswer(object)
    object:GetComponent("ChoosingMysteryBase").userAnswer = {}
end

function puzzle.OnClearMystery(object)
    StateManager.Instance:SetToAllStates("BoxSolved", 1)
    object:GetComponent("ChoosingMysteryBase"):ContinuousPlayback(object)
end

return puzzle
