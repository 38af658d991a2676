-- The glass door to the garden: with the key it unlocks and stays open; without it the door
-- rattles in its frame and buzzes, so the player knows it is locked rather than not tappable.
local door = {}

function door.OnPushed(object)
    local states = StateManager.Instance
    local audio = AudioManager.Instance
    if object:GetComponent("ObjectBase"):IsValidTouch() then
        audio:SEPlayOneShot("greenhouse/Audio/unlock")
        states:SetToAllStates("DoorOpen", 1)
        -- Spends the key: the item bar drops it when this state is set.
        states:SetToAllStates("UseKey", 1)
        return
    end
    audio:SEPlayOneShot("greenhouse/Audio/rattle")
    audio:SEPlayOneShot("greenhouse/Audio/wrong")
    object:GetComponent("TweenSetting"):StartShowingTweens()
end

return door
