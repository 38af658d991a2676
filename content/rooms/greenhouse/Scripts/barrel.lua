-- The rain barrel's tap: with the empty can selected and the valves open it fills the can; with
-- the valves still shut it only squeaks dry, so the player knows the can is right but the water
-- is not there yet.
local barrel = {}

function barrel.OnPushed(object)
    local audio = AudioManager.Instance
    if object:GetComponent("ObjectBase"):IsValidTouch() then
        audio:SEPlayOneShot("greenhouse/Audio/pour")
        StateManager.Instance:SetToAllStates("CanFilled", 1)
        return
    end
    if ItemPanelManager.Instance.selectedItemName == "EmptyCan" then
        audio:SEPlayOneShot("greenhouse/Audio/squeak")
    end
end

return barrel
