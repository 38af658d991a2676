-- The grandfather clock's pendulum: once its bob hangs, a push sets the clock going. The pendulum
-- swings, the clock strikes, the door in its base swings open and the workshop's music starts;
-- the music state lets it play again on the next visit.
local pendulum = {}

function pendulum.OnPushed(object)
    if not object:GetComponent("ObjectBase"):IsValidTouch() then
        return
    end
    local audio = AudioManager.Instance
    StateManager.Instance:SetToAllStates("PendulumSwinging", 1)
    object:Find("Pivot"):GetComponent("TweenSetting"):StartShowingTweens()
    audio:SEPlayOneShot("workshop/Audio/clock_strike")
    if not audio:IsPlayBGM() then
        audio:BGMLoadAndPlay("workshop/Audio/clockwork_waltz")
    end
    Log.Info("The grandfather clock is going")
end

return pendulum
