-- Tapping the picture in the item detail view: the folded note opens up.
local detail = {}

function detail.UseItem(object)
    if ItemPanelManager.Instance.detailItemName == "Note" then
        AudioManager.Instance:SEPlayOneShot("study/Audio/item_get")
        StateManager.Instance:SetToAllStates("NoteUnfolded", 1)
    end
end

return detail
