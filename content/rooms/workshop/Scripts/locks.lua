-- Things in the workshop that open with an item: with it selected they open and use it up;
-- without it they rattle and buzz, so the player knows they are stuck rather than not tappable.
local locks = {}

-- object name: the state that marks it open, the state that uses the item up, its opening sound
local OPENING = {
    Drawer = { open = "DrawerOpen", spent = "UseOilCan", sound = "workshop/Audio/oil" },
    Door = { open = "DoorOpen", spent = "UseDoorKey", sound = "workshop/Audio/unlock" },
}

function locks.OnPushed(object)
    local opening = OPENING[object.name]
    local audio = AudioManager.Instance
    if object:GetComponent("ObjectBase"):IsValidTouch() then
        local states = StateManager.Instance
        audio:SEPlayOneShot(opening.sound)
        states:SetToAllStates(opening.open, 1)
        -- The item bar drops the item when this state is set.
        states:SetToAllStates(opening.spent, 1)
        return
    end
    audio:SEPlayOneShot("workshop/Audio/rattle")
    audio:SEPlayOneShot("workshop/Audio/wrong")
    object:GetComponent("TweenSetting"):StartShowingTweens()
end

return locks
