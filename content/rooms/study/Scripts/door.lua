-- The door to the hall: with the key it unlocks and stays open; without it the door rattles in
-- its frame and buzzes, so the player knows it is locked rather than not tappable.
local door = {}

function door.OnPushed(object)
    local states = StateManager.Instance
    local audio = AudioManager.Instance
    if object:GetComponent("ObjectBase"):IsValidTouch() then
        audio:SEPlayOneShot("study/Audio/unlock")
        states:SetToAllStates("DoorOpen", 1)
        -- Spends the key: the item bar drops it when this state is set.
        states:SetToAllStates("UseKey", 1)
        return
    end
    audio:SEPlayOneShot("study/Audio/rattle")
    audio:SEPlayOneShot("study/Audio/wrong")
    object:GetComponent("TweenSetting"):StartShowingTweens()
end

return door
