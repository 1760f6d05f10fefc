// The visual editor's objects: creation from the tool box, previews and the render entry.
#include "u_frmVisual.h"

#include <QCheckBox>

TVisualRender& TfrmVisual::Render()
{
    m_render.Card = CardView();
    m_render.CardCount = CardCount;
    m_render.CurrentCard = CurrentCard;
    m_render.LabelNames = m_labelNames;
    m_render.LabelValues = LabelValues;
    return m_render;
}

void TfrmVisual::ObjectsRead()
{
    Render().RenderBlock();
    ApplyCardVisibility();
}

void TfrmVisual::VisualObject_Render(TVisualObject& object, const QString& line, bool select, bool rebind)
{
    Render().VisualObject_Render(object, line, select, rebind);
}

void TfrmVisual::RedrawObject(TVisualObject& object, bool select)
{
    TVisualRender& render = Render();
    render.VisualObject_Render(object, render.ObjectLine(object), select, true);
}

void TfrmVisual::RenderAll()
{
    Render().RenderAll();
}

void TfrmVisual::AddToolObject(uint8_t kind)
{
    TVisualObject& object = Render().AddToolObject(kind, cboSnapPosi->isChecked(), cboSnapSize->isChecked());
    AddCommandItem(object);
    Modified = true;
    if (object.Layer && !object.Locked()) {
        ClearSelection();
        SelectLayer(object);
    }
}
